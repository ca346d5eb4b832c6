// Linked with every object of one layer's library and the layers below it;
// it only has to link, never to run.
int main() { return 0; }
