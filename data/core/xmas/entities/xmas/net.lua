-- The net for the right hand ("weapon_net"): 24 x 24 cells with the grip at the centre, the
-- pole pointing away from it. Carried tilted up and forward; swung in step with the arm.
local sheet = "entities/xmas/net.png"

local function both_ways(def)
  local name = def.name
  def.name = name .. "_r"
  sprite(def)
  sprite{ name = name .. "_l", copy_sprite = name .. "_r", transform = 1 }
end

-- Cells: 0 up-forward, 1 up-back, 2 down-forward, 3 up, 4 forward.
local function net(cell)
  return { x = cell * 24, y = 0, ax = 12, ay = 12 }
end

both_ways{ name = "net_carried", sprite_sheet = sheet, width = 24, height = 24, frame = net(0) }
-- The same frames and timing as the arm's swing in zorbin.lua.
both_ways{ name = "net_whack", sprite_sheet = sheet, width = 24, height = 24,
           animated = true, loop = true, duration = 0.07,
           frames = { net(1), net(3), net(0), net(4), net(2), net(2) } }

sprite_map{ name = "weapon_net",
            modes = { facr = "net_carried_r", facl = "net_carried_l",
                      wlkr = "net_carried_r", wlkl = "net_carried_l",
                      whkr = "net_whack_r", whkl = "net_whack_l" } }
