/* The floor of a probe: a static C program that does nothing. A shell that
   runs it pays exactly what running any program costs. */
int main(void) { return 0; }
