# String building: a string of 500 pieces built by concatenation and read back by slicing, as
# many rounds as the input's first line says.
def build():
    s = ""
    for _ in range(500):
        s = s + "ab"
    total = 0
    for i in range(500):
        if s[2 * i:2 * i + 1] == "a":
            total += 1
    return total + len(s)

rounds = int(input())
total = 0
for _ in range(rounds):
    total += build()
print(total)
