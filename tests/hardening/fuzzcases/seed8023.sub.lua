sprite_map({name="m3",modes={["whkr"]="a",["whkr"]="a",},})
