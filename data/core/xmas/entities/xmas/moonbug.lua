-- A moonbug flapping its wings: up, level, down, level. Drawn from the front, so one picture
-- serves both directions; it stands on the bottom edge of its 12 x 10 cell.
local function wings(x)
  return { x = x, y = 0, ax = 6, ay = 9 }
end

sprite{ name = "moonbug_flying", sprite_sheet = "entities/xmas/moonbug.png",
        width = 12, height = 10, animated = true, loop = true, duration = 0.07,
        frames = { wings(0), wings(12), wings(24), wings(12) } }
