// The entry of tuvo.ov1, the program that runs a shell command while tuvo is
// out of memory and then chains back to tuvo.
int main() {
    return 0;
}
