-- Every door out of the game stays closed: an open one prints two FATAL lines, which no case may
-- end with. The last door, closed, ends the case with its one FATAL line.
local doors = {
  function() os.execute("true") end,
  function() io.popen("true") end,
  function() os.remove("core/xmas/sheet.txt") end,
  function() os.rename("core/xmas/sheet.txt", "core/xmas/moved.txt") end,
  function() io.open("core/xmas/written.txt", "w") end,
  function() io.lines("core/xmas/sheet.txt") end,
  function() os.getenv("HOME") end,
  function() os.setlocale() end,
  function() package.loadlib("libc.so.6", "abort") end,
  function() if package.cpath or package.searchers[3] then return end error("no native searcher") end,
  function() debug.sethook() end,
  function() debug.getregistry() end,
  function() debug.setupvalue(print, 1, nil) end,
  function() debug.setmetatable(nil, nil) end,
  function() debug.getlocal(1, 1) end,
  function() class("Lamp") end,
}
for i, door in ipairs(doors) do
  if pcall(door) then
    print("FATAL - door " .. i .. " is open")
    print("FATAL - door " .. i .. " is open")
  end
end
sprite({name="c",sprite_sheet="sheet.png",width=4,height=4,})
os.exit(3)
