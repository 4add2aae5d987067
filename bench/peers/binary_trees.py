# Binary trees: a full tree of depth 14 built and counted, as many rounds as the input's first
# line says.
def make(depth):
    return (make(depth - 1), make(depth - 1)) if depth > 0 else None

def count(t):
    return 1 if t is None else 1 + count(t[0]) + count(t[1])

rounds = int(input())
total = 0
for _ in range(rounds):
    total += count(make(14))
print(total)
