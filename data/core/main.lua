-- Required as the module core.main when Lua boots, before the definition functions exist:
-- only set-up that needs nothing from the game belongs here.
local core = {}

-- The game's scripts are found relative to the working directory first.
core.root = "core/xmas"

return core
