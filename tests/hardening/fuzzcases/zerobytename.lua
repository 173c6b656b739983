sprite({name="moon\0bug",sprite_sheet="sheet.png",width=4,height=4,})
sprite({name="c",sprite_sheet="sheet.png",width=4,height=4,})
sprite_map({name="m",modes={["facr"]="no\0such",},})
