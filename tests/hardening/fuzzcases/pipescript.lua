load_resource("pipe.lua")
