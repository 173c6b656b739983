#version 110
// The sky behind everything: the colour table's column for the time of day, its row for the
// height above the horizon, with the sun and the moon on their arcs across the window.
uniform float windowWidth;
uniform float windowHeight;
uniform float horizon;
uniform float timeOfDay;        // 0 and 1 are midnight, 0.5 is noon
uniform sampler2D skyColourTexture;

const float TAU = 6.2831853;

// Where a body that rises on the right at `rise` (fraction of the day) stands now, in window
// pixels from the lower left; its y is below the horizon while it is down.
vec2 arcPosition(float rise) {
    float a = (timeOfDay - rise) * TAU;
    float x = windowWidth * (0.5 + 0.5 * cos(a));
    float y = horizon + sin(a) * (windowHeight - horizon) * 0.85;
    return vec2(x, y);
}

// A soft disc of the given radius around the centre, 1 inside and fading out over a few pixels.
float disc(vec2 centre, float radius) {
    return clamp(radius + 1.5 - distance(gl_FragCoord.xy, centre), 0.0, 1.0);
}

void main() {
    float height = clamp((gl_FragCoord.y - horizon) / max(windowHeight - horizon, 1.0), 0.0, 1.0);
    vec3 colour = texture2D(skyColourTexture, vec2(timeOfDay, 1.0 - height)).rgb;

    vec2 sun = arcPosition(0.25);
    float sunLow = 1.0 - clamp(abs(sun.y - horizon) / (0.5 * windowHeight), 0.0, 1.0);
    float glow = exp(-distance(gl_FragCoord.xy, sun) / (0.25 * windowWidth)) * sunLow;
    colour += vec3(0.45, 0.22, 0.08) * glow;
    colour = mix(colour, vec3(1.0, 0.96, 0.82), disc(sun, 14.0));

    vec2 moon = arcPosition(0.75);
    float lit = disc(moon, 10.0) * (1.0 - disc(moon + vec2(-5.0, 3.0), 9.0));
    colour = mix(colour, vec3(0.93, 0.94, 0.86), lit);

    gl_FragColor = vec4(colour, 1.0);
}
