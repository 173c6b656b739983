error("sub.lua ran at shutdown")
