local strict = {__index = function(t, k) error("no field " .. tostring(k)) end}
local yields = {__index = function() coroutine.yield() end}
sprite(setmetatable({name="s",sprite_sheet="sheet.png",width=4,height=4,frame=setmetatable({x=0},yields)}, strict))
sprite(setmetatable({name="a",sprite_sheet="sheet.png",width=4,height=4,animated=true,duration=0.1,
  frames=setmetatable({setmetatable({x=0},strict),{dx=4}}, strict)}, yields))
sprite_map(setmetatable({name="m",modes=setmetatable({facr="s"},{__index=function() while true do end end})}, strict))
sprite_template(setmetatable({name="t",type=1,components=setmetatable({legs="m",larm="m",tors="m",head="m",rarm="m"}, strict)}, strict))
pcall(sprite, setmetatable({}, strict))
