-- String building: a string of 500 pieces built by concatenation and read back with sub, as
-- many rounds as the input's first line says.
local function build()
  local s = ""
  for _ = 1, 500 do s = s .. "ab" end
  local total = 0
  for i = 0, 499 do if s:sub(2 * i + 1, 2 * i + 1) == "a" then total = total + 1 end end
  return total + #s
end
local rounds = io.read("n")
local sum = 0
for _ = 1, rounds do sum = sum + build() end
print(sum)
