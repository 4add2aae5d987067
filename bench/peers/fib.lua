-- Naive recursion: fib(20), as many rounds as the input's first line says.
local function fib(n) if n < 2 then return n else return fib(n - 1) + fib(n - 2) end end
local rounds = io.read("n")
local sum = 0
for _ = 1, rounds do sum = sum + fib(20) end
print(sum)
