#version 110
// The sky behind everything: one lookup of the colour table, its column for the time of day and
// its row for the height above the horizon, with a small sun and a crescent moon on their arcs.
// Every line here runs for every pixel of the window, so nothing is heavier than a multiply:
// the arcs are parabolas rather than circles, and the discs compare squared distances.
uniform float windowWidth;
uniform float windowHeight;
uniform float horizon;
uniform float timeOfDay;  // 0 and 1 are midnight, 0.5 is noon
uniform sampler2D skyColourTexture;

// Where a body that rises at the right edge at `rise` (fraction of the day) stands now, in window
// pixels from the lower left: over the top to the left edge in half a day, then out of sight.
vec2 arcPosition(float rise) {
    float s = 2.0 * fract(timeOfDay - rise);  // 0 to 1 while it is up
    float x = windowWidth * (1.0 - s);
    float y = horizon + 3.4 * s * (1.0 - s) * (windowHeight - horizon);
    return vec2(x, y);
}

// 1 inside a disc of the given radius, fading out over about a pixel and a half at its edge;
// (r² - d²) / 2r is the distance inside the rim, close enough near it.
float disc(vec2 centre, float radius) {
    vec2 d = gl_FragCoord.xy - centre;
    return clamp((radius * radius - dot(d, d)) / (2.0 * radius) + 1.5, 0.0, 1.0);
}

void main() {
    float height = (gl_FragCoord.y - horizon) / (windowHeight - horizon);
    vec3 colour = texture2D(skyColourTexture, vec2(timeOfDay, 1.0 - height)).rgb;

    colour = mix(colour, vec3(1.0, 0.96, 0.82), disc(arcPosition(0.25), 14.0));

    vec2 moon = arcPosition(0.75);
    float lit = disc(moon, 10.0) * (1.0 - disc(moon + vec2(-5.0, 3.0), 9.0));
    colour = mix(colour, vec3(0.93, 0.94, 0.86), lit);

    gl_FragColor = vec4(colour, 1.0);
}
