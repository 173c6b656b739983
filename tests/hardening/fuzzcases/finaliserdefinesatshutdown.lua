KEEP = setmetatable({}, {__gc = function() for i = 1, 20000 do sprite{ name = "late" .. i } end end})
sprite({name="s",sprite_sheet="sheet.png",width=4,height=4,frame={},})
