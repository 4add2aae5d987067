/* String building: a string of 500 pieces built by concatenation (a new string each time, as
   the other languages do) and read back, as many rounds as the input's first line says. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int build(void) {
  char* s = calloc(1, 1);
  size_t length = 0;
  for (int i = 0; i < 500; i++) {
    char* t = malloc(length + 3);
    memcpy(t, s, length);
    memcpy(t + length, "ab", 3);
    free(s);
    s = t;
    length += 2;
  }
  int total = 0;
  for (int i = 0; i < 500; i++)
    if (s[2 * i] == 'a') total++;
  free(s);
  return total + (int)length;
}

int main(void) {
  int rounds = 0, sum = 0;
  if (scanf("%d", &rounds) != 1) return 1;
  for (int i = 0; i < rounds; i++) sum += build();
  printf("%d\n", sum);
  return 0;
}
