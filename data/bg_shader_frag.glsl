#version 110
// The background layer, lit by the time of day: its picture tinted by one lookup of the sky's
// colour table, darker and bluer at night, with that sky colour blended in more higher up the
// window so the far hills fade into it. It runs for every pixel of the layer, so it stays at the
// two lookups and a few multiplies.
uniform sampler2D texture;
uniform sampler2D skyColourTexture;
uniform float windowWidth;
uniform float windowHeight;
uniform float horizon;
uniform float timeOfDay;
uniform float fade;

const float SKY_ROW = 0.7;      // of the colour table, from the zenith down: the sky just above the hills
const float EAST_AHEAD = 0.02;  // as in the sky: the right edge is that much later in the day

void main() {
    vec4 layer = texture2D(texture, gl_TexCoord[0].xy);
    float across = gl_FragCoord.x / windowWidth - 0.5;
    vec3 sky = texture2D(skyColourTexture, vec2(timeOfDay + EAST_AHEAD * across, SKY_ROW)).rgb;

    float daylight = clamp(dot(sky, vec3(0.665, 0.855, 0.38)) - 0.4, 0.22, 1.0);
    vec3 lit = layer.rgb * daylight * mix(vec3(0.55, 0.62, 0.95), vec3(1.0), daylight);

    // Higher up the window is farther away: more of the sky shows through.
    float height = clamp((gl_FragCoord.y - horizon) / (windowHeight - horizon), 0.0, 1.0);
    gl_FragColor = vec4(mix(lit, sky, fade * (0.4 + 0.6 * height)), layer.a) * gl_Color;
}
