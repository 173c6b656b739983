sprite({name="c",sprite_sheet="sheet.png",width=4,height=4,})
string.rep("a", 100000):find(".-.-.-.-b")
