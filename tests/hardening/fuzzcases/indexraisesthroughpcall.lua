local ok = pcall(sprite, setmetatable({}, {__index = function(t, k) error("caught: " .. k) end}))
for i = 1, 50 do sprite{ name = "filler" .. i } end
error("a later, unrelated error")
