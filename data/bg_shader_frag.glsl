#version 110
// The background layer, lit by the time of day: dark blue at night, warm near the sun at dawn
// and dusk, with the sky's own colour blended in by `fade` so the hills sit in the distance.
uniform sampler2D texture;
uniform sampler2D skyColourTexture;
uniform float windowWidth;
uniform float windowHeight;
uniform float horizon;
uniform float timeOfDay;
uniform float fade;

void main() {
    vec4 layer = texture2D(texture, gl_TexCoord[0].xy);
    vec3 zenith = texture2D(skyColourTexture, vec2(timeOfDay, 0.0)).rgb;
    vec3 low = texture2D(skyColourTexture, vec2(timeOfDay, 1.0)).rgb;

    float daylight = clamp(dot(zenith, vec3(0.35, 0.45, 0.2)) * 1.9, 0.22, 1.0);
    vec3 lit = layer.rgb * daylight * mix(vec3(0.55, 0.62, 0.95), vec3(1.0), daylight);

    // Higher up the window is farther away: more of the sky shows through.
    float height = clamp((gl_FragCoord.y - horizon) / max(windowHeight - horizon, 1.0), 0.0, 1.0);
    float haze = fade * (0.35 + 0.65 * height);
    vec3 colour = mix(lit, low, haze * 0.6);

    // The low sun warms the side of the window it stands on.
    float sunSide = cos((timeOfDay - 0.25) * 6.2831853);
    float across = gl_FragCoord.x / max(windowWidth, 1.0);
    float warm = clamp(1.0 - abs(across - (0.5 + 0.5 * sunSide)), 0.0, 1.0) * (1.0 - daylight) * daylight;
    colour += vec3(0.5, 0.25, 0.1) * warm;

    gl_FragColor = vec4(colour, layer.a) * gl_Color;
}
