# A method-heavy walk: a list of 1000 objects, summed through their methods, as many rounds as
# the input's first line says.
class Node:
    def __init__(self, v, n):
        self.v = v
        self.n = n

    def value(self):
        return self.v

    def next(self):
        return self.n

rounds = int(input())
lst = None
for i in range(1000):
    lst = Node(i, lst)
total = 0
for _ in range(rounds):
    n = lst
    while n is not None:
        total += n.value()
        n = n.next()
    total -= 499000
print(total + rounds)
