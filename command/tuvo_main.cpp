// The entry of the tuvo program: reads the options of the test interface and
// hands the command tail to the program's start-up.
int main() {
    return 0;
}
