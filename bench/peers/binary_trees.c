/* Binary trees: a full tree of depth 14 built and counted, as many rounds as the input's first
   line says (malloc and free). */
#include <stdio.h>
#include <stdlib.h>

struct tree { struct tree* left; struct tree* right; };

static struct tree* make(int depth) {
  struct tree* t = malloc(sizeof *t);
  t->left = depth > 0 ? make(depth - 1) : NULL;
  t->right = depth > 0 ? make(depth - 1) : NULL;
  return t;
}

static int count(struct tree* t) {
  int n = t->left == NULL ? 1 : 1 + count(t->left) + count(t->right);
  free(t);
  return n;
}

int main(void) {
  int rounds = 0, sum = 0;
  if (scanf("%d", &rounds) != 1) return 1;
  for (int i = 0; i < rounds; i++) sum += count(make(14));
  printf("%d\n", sum);
  return 0;
}
