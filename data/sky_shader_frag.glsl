#version 110
// The sky behind everything: one lookup of the colour table, its column for the time of day and
// its row for the height above the horizon. This runs for every pixel of the window, on software
// renderers too, so it stays at that one lookup: a sun and a moon drawn here as discs made the
// whole sky about a third slower there. The stars are drawn over it as geometry.
uniform float windowWidth;
uniform float windowHeight;
uniform float horizon;
uniform float timeOfDay;  // 0 and 1 are midnight, 0.5 is noon
uniform sampler2D skyColourTexture;

// How much later in the day the right (east) edge of the window is than the left: the sun rises
// on the right and sets on the left, so dawn reaches the right side first and dusk leaves the
// left side last.
const float EAST_AHEAD = 0.02;

void main() {
    float across = gl_FragCoord.x / windowWidth - 0.5;
    // Below the horizon the table's edge repeats its bottom row.
    float height = (gl_FragCoord.y - horizon) / (windowHeight - horizon);
    vec2 cell = vec2(timeOfDay + EAST_AHEAD * across, 1.0 - height);
    gl_FragColor = vec4(texture2D(skyColourTexture, cell).rgb, 1.0);
}
