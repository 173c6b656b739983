local co = coroutine.create(function()
  sprite({name="moonbug_flying",sprite_sheet="sheet.png",width=4,height=4,animated=true,loop=true,duration=0.1,frames={{x=0},{x=0},},})
  sprite_map({name="m",modes={["facr"]="moonbug_flying",},})
  coroutine.yield()
end)
assert(coroutine.resume(co)) co = nil collectgarbage() collectgarbage()
spray = {} for i = 1, 20000 do spray[i] = string.rep("A", 170) .. string.format("%08d", i) end
