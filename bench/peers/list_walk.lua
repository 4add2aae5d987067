-- A method-heavy walk: a list of 1000 objects, summed through their methods, as many rounds as
-- the input's first line says.
local Node = {}
Node.__index = Node
function Node.new(v, n) return setmetatable({v = v, n = n}, Node) end
function Node:value() return self.v end
function Node:next() return self.n end

local rounds = io.read("n")
local list = nil
for i = 0, 999 do list = Node.new(i, list) end
local sum = 0
for _ = 1, rounds do
  local n = list
  while n ~= nil do sum = sum + n:value(); n = n:next() end
  sum = sum - 499000
end
print(sum + rounds)
