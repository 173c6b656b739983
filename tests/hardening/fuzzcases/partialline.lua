sprite({name="c",sprite_sheet="sheet.png",width=4,height=4,})
io.write("a partial line from a script")
error("boom")
