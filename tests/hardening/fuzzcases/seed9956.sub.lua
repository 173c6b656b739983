sprite_template({components={legs="a",tors="m3",tail="weapon_net",itmr="a",head="weapon_net",rarm="m2",},type=1,name="zorbin_santa_template",})
