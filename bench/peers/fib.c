/* Naive recursion: fib(20), as many rounds as the input's first line says. */
#include <stdio.h>

static int fib(int n) { return n < 2 ? n : fib(n - 1) + fib(n - 2); }

int main(void) {
  int rounds = 0, sum = 0;
  if (scanf("%d", &rounds) != 1) return 1;
  for (int i = 0; i < rounds; i++) sum += fib(20);
  printf("%d\n", sum);
  return 0;
}
