require("core.xmas.pipe")
