sprite({name="c",sprite_sheet="pipe.png",width=4,height=4,})
