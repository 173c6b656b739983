#version 110
// The background layer, lit by the time of day: its picture tinted by one lookup of the sky's
// colour table, darker and bluer at night, with a little of that sky colour blended in so the
// hills sit in the distance. It runs for every pixel of the layer, so it stays at the two lookups
// and a few multiplies.
uniform sampler2D texture;
uniform sampler2D skyColourTexture;
uniform float windowWidth;
uniform float windowHeight;
uniform float horizon;
uniform float timeOfDay;
uniform float fade;

const float SKY_ROW = 0.7;  // of the colour table, from the zenith down: the sky just above the hills

void main() {
    vec4 layer = texture2D(texture, gl_TexCoord[0].xy);
    vec3 sky = texture2D(skyColourTexture, vec2(timeOfDay, SKY_ROW)).rgb;

    float daylight = clamp(dot(sky, vec3(0.665, 0.855, 0.38)) - 0.4, 0.22, 1.0);
    vec3 lit = layer.rgb * daylight * mix(vec3(0.55, 0.62, 0.95), vec3(1.0), daylight);
    gl_FragColor = vec4(mix(lit, sky, 0.5 * fade), layer.a) * gl_Color;
}
