# Naive recursion: fib(20), as many rounds as the input's first line says.
def fib(n):
    return n if n < 2 else fib(n - 1) + fib(n - 2)

rounds = int(input())
total = 0
for _ in range(rounds):
    total += fib(20)
print(total)
