-- Binary trees: a full tree of depth 14 built and counted, as many rounds as the input's first
-- line says.
local function make(depth)
  if depth > 0 then return {make(depth - 1), make(depth - 1)} end
  return {}
end
local function count(t)
  if t[1] == nil then return 1 end
  return 1 + count(t[1]) + count(t[2])
end
local rounds = io.read("n")
local sum = 0
for _ = 1, rounds do sum = sum + count(make(14)) end
print(sum)
