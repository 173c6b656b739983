#version 110
// The background layer, lit by the time of day: its picture tinted by one lookup of the sky's
// colour table, dark blue at night, and hazed towards that sky colour higher up the window so the
// hills sit in the distance; at dawn and dusk the side the low sun stands on is warmer.
// It runs for every pixel of the layer, so it stays at two lookups and a few multiplies.
uniform sampler2D texture;
uniform sampler2D skyColourTexture;
uniform float windowWidth;
uniform float windowHeight;
uniform float horizon;
uniform float timeOfDay;
uniform float fade;

const float SKY_ROW = 0.4;  // of the colour table, from the zenith down: the sky just above the hills

void main() {
    vec4 layer = texture2D(texture, gl_TexCoord[0].xy);
    vec3 sky = texture2D(skyColourTexture, vec2(timeOfDay, SKY_ROW)).rgb;

    float daylight = clamp(dot(sky, vec3(0.35, 0.45, 0.2)) * 1.6, 0.22, 1.0);
    vec3 lit = layer.rgb * daylight * mix(vec3(0.55, 0.62, 0.95), vec3(1.0), daylight);

    // Higher up the window is farther away: more of the sky shows through.
    float height = clamp((gl_FragCoord.y - horizon) / (windowHeight - horizon), 0.0, 1.0);
    vec3 colour = mix(lit, sky, fade * (0.21 + 0.39 * height));

    // The sun's place across the window: the right edge when it rises, the left when it sets.
    float sunAcross = 1.0 - 2.0 * fract(timeOfDay - 0.25);
    float across = gl_FragCoord.x / windowWidth;
    float warm = clamp(1.0 - abs(across - sunAcross), 0.0, 1.0) * (1.0 - daylight) * daylight;
    colour += vec3(0.5, 0.25, 0.1) * warm;

    gl_FragColor = vec4(colour, layer.a) * gl_Color;
}
