/* A method-heavy walk: a list of 1000 objects, summed through their functions, as many rounds as
   the input's first line says. */
#include <stdio.h>
#include <stdlib.h>

struct node { int value; struct node* next; };

static int value(const struct node* n) { return n->value; }
static struct node* next(const struct node* n) { return n->next; }

int main(void) {
  int rounds = 0, sum = 0;
  if (scanf("%d", &rounds) != 1) return 1;
  struct node* list = NULL;
  for (int i = 0; i < 1000; i++) {
    struct node* n = malloc(sizeof *n);
    n->value = i;
    n->next = list;
    list = n;
  }
  for (int r = 0; r < rounds; r++) {
    for (struct node* n = list; n != NULL; n = next(n)) sum += value(n);
    sum -= 499000;
  }
  printf("%d\n", sum + rounds);
  return 0;
}
