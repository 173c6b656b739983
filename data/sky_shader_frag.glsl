#version 110
// The sky behind everything: one lookup of the colour table, its column for the time of day and
// its row for the height above the horizon. This runs for every pixel of the window on software
// renderers too, so it stays at that one lookup: no sun or moon discs, whose few multiplies per
// pixel cost as much again as a quarter of the lookup (the stars are drawn over it as geometry).
uniform float windowWidth;
uniform float windowHeight;
uniform float horizon;
uniform float timeOfDay;  // 0 and 1 are midnight, 0.5 is noon
uniform sampler2D skyColourTexture;

void main() {
    // Below the horizon the table's edge repeats its bottom row.
    float height = (gl_FragCoord.y - horizon) / (windowHeight - horizon);
    gl_FragColor = vec4(texture2D(skyColourTexture, vec2(timeOfDay, 1.0 - height)).rgb, 1.0);
}
