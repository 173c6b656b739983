-- The game's resources, one script per kind of thing. The character comes first: a sprite map
-- or template may name only definitions registered before it.
load_resource("entities/xmas/zorbin.lua")
load_resource("entities/xmas/net.lua")
load_resource("entities/xmas/moonbug.lua")
load_resource("entities/xmas/scenery.lua")
