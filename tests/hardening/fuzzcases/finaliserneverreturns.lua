KEEP = setmetatable({}, { __gc = function() while true do end end })
sprite({name="s",sprite_sheet="sheet.png",width=4,height=4,frame={},})
