-- The scenery by the house: the Christmas tree, unlit and lit, and the door.
local sheet = "entities/xmas/scenery.png"

-- Both trees stand on the middle of their bottom edge, so lighting the tree does not move it.
sprite{ name = "xmas_tree_off", sprite_sheet = sheet, width = 24, height = 24,
        frame = { x = 0, y = 0, ax = 12, ay = 24 } }

-- Four frames, in each of which one group of bulbs rests while the others shine.
local function lights(cell)
  return { x = 24 + cell * 24, y = 0, ax = 12, ay = 24 }
end
sprite{ name = "xmas_tree_on", sprite_sheet = sheet, width = 24, height = 24,
        animated = true, loop = true, duration = 0.3,
        frames = { lights(0), lights(1), lights(2), lights(3) } }

-- The door fills the house's doorway, one block wide and three tall. Its position is the
-- doorway's lower left corner; the game draws it one pixel higher, so it rests on its last row.
sprite{ name = "door", sprite_sheet = sheet, width = 8, height = 24,
        frame = { x = 128, y = 0, ax = 0, ay = 23 } }
