-- Zorbin in his Santa suit: seven parts, each a sprite map from mode to picture. Every picture
-- is drawn facing right on zorbin.png; the left-facing ones are mirrored copies.
--
-- Parts hang on pivots: the torso on the legs' hip (p0), the arms and the head on the torso's
-- shoulders (p0 right arm, p1 left arm) and neck (p2), a held item on an arm's hand (p0).
-- Every part is an even number of pixels wide and anchored on its middle column line, so a
-- mirrored copy turns about the same line as its parent and the figure stays together.
local sheet = "entities/xmas/zorbin.png"

-- Registers the right-facing sprite as name_r and its mirrored copy as name_l.
local function both_ways(def)
  local name = def.name
  def.name = name .. "_r"
  sprite(def)
  sprite{ name = name .. "_l", copy_sprite = name .. "_r", transform = 1 }
end

-- A sprite map from { fac = "picture", ... } to facr = picture_r, facl = picture_l, ...
local function map_both_ways(name, modes)
  local facing = {}
  for mode, picture in pairs(modes) do
    facing[mode .. "r"] = picture .. "_r"
    facing[mode .. "l"] = picture .. "_l"
  end
  sprite_map{ name = name, modes = facing }
end

-- The walk cycle: 8 frames that legs and both arms play together.
local WALK_FRAME = 0.05

-- Legs, 12 x 8 cells in row 0; the hip drops a pixel while the feet are apart.
local function legs(cell, hip)
  return { x = cell * 12, y = 0, ax = 6, ay = 8, p0x = 6, p0y = hip }
end

both_ways{ name = "zorbin_legs_stand", sprite_sheet = sheet, width = 12, height = 8, pivots = 1,
           frame = legs(0, 1) }
both_ways{ name = "zorbin_legs_jump", sprite_sheet = sheet, width = 12, height = 8, pivots = 1,
           frame = legs(7, 1) }
both_ways{ name = "zorbin_legs_walk", sprite_sheet = sheet, width = 12, height = 8, pivots = 1,
           animated = true, loop = true, duration = WALK_FRAME,
           frames = { legs(1, 2), legs(2, 2), legs(3, 1), legs(5, 2),
                      legs(4, 2), legs(5, 2), legs(6, 1), legs(2, 2) } }

-- Torso and head.
both_ways{ name = "zorbin_torso", sprite_sheet = sheet, width = 8, height = 7, pivots = 3,
           frame = { x = 0, y = 8, ax = 4, ay = 7, p0x = 4, p0y = 1, p1x = 4, p1y = 1, p2x = 4, p2y = 0 } }
both_ways{ name = "zorbin_head", sprite_sheet = sheet, width = 8, height = 10,
           frame = { x = 8, y = 8, ax = 4, ay = 10 } }

-- Arms, 12 x 12 cells with the shoulder at the centre; p0 is the hand. Row 20 holds the arm in
-- the near side's shades, row 32 in the far side's. Cells: 0 hanging, 1 and 2 swung forward, 3 and
-- 4 swung back, then the net swing: 5 up, 6 up-forward, 7 forward, 8 up-back, 9 down-forward.
local NEAR, FAR = 20, 32
local HAND = { [0] = { 6, 12 }, { 7, 12 }, { 9, 12 }, { 5, 12 }, { 3, 12 },
               { 6, 1 }, { 11, 2 }, { 11, 6 }, { 1, 2 }, { 11, 10 } }

local function arm(row, cell)
  return { x = cell * 12, y = row, ax = 6, ay = 6, p0x = HAND[cell][1], p0y = HAND[cell][2] }
end

local function still(row, cell)
  return { sprite_sheet = sheet, width = 12, height = 12, pivots = 1, frame = arm(row, cell) }
end

local function moving(row, cells, duration)
  local frames = {}
  for i, cell in ipairs(cells) do frames[i] = arm(row, cell) end
  return { sprite_sheet = sheet, width = 12, height = 12, pivots = 1, animated = true, loop = true,
           duration = duration, frames = frames }
end

-- The right arm is in front while facing right and behind while facing left (the left arm the
-- other way round), so each arm's left-facing pictures mirror the other side's shades.
local function arm_both_ways(name, right_row, make)
  local left_row = right_row == NEAR and FAR or NEAR
  local right = make(right_row)
  right.name = name .. "_r"
  sprite(right)
  local unmirrored = make(left_row)
  unmirrored.name = name .. "_l_unmirrored"
  sprite(unmirrored)
  sprite{ name = name .. "_l", copy_sprite = unmirrored.name, transform = 1 }
end

-- Each arm swings against the leg on its side: the near arm is back while the near leg is ahead.
local RIGHT_WALK, LEFT_WALK = { 4, 3, 0, 1, 2, 1, 0, 3 }, { 2, 1, 0, 3, 4, 3, 0, 1 }
arm_both_ways("zorbin_rarm_hang", NEAR, function(row) return still(row, 0) end)
arm_both_ways("zorbin_rarm_walk", NEAR, function(row) return moving(row, RIGHT_WALK, WALK_FRAME) end)
arm_both_ways("zorbin_larm_hang", FAR, function(row) return still(row, 0) end)
arm_both_ways("zorbin_larm_walk", FAR, function(row) return moving(row, LEFT_WALK, WALK_FRAME) end)

-- The net swing: from raised behind the head, over the top, to down in front; it repeats while
-- the button is held. net.lua times the net's pictures to these frames.
arm_both_ways("zorbin_rarm_whack", NEAR, function(row) return moving(row, { 8, 5, 6, 7, 9, 9 }, 0.07) end)

map_both_ways("zorbin_legs", { fac = "zorbin_legs_stand", wlk = "zorbin_legs_walk",
                               jmp = "zorbin_legs_jump" })
map_both_ways("zorbin_torso", { fac = "zorbin_torso", wlk = "zorbin_torso" })
map_both_ways("zorbin_head", { fac = "zorbin_head", wlk = "zorbin_head" })
map_both_ways("zorbin_right_arm", { fac = "zorbin_rarm_hang", wlk = "zorbin_rarm_walk",
                                    whk = "zorbin_rarm_whack" })
map_both_ways("zorbin_left_arm", { fac = "zorbin_larm_hang", wlk = "zorbin_larm_walk" })

-- The hands start empty: the game puts the net in the right hand when play begins.
sprite_template{ name = "zorbin_santa_template", type = 1,
                 components = { legs = "zorbin_legs", tors = "zorbin_torso", head = "zorbin_head",
                                rarm = "zorbin_right_arm", larm = "zorbin_left_arm" } }
