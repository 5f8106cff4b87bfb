// The exercise done in C++ with iostreams, as a student would hand it in: correct as it stands,
// and compiled again with one of these defined, each a mistake that teachers meet, for
// dots-check's tests:
//
//   IN_DOUBLE          squared distances in double, not with a 64-bit significand
//   INTEGER_BEST       the running best held as an int, truncated, to the letter of the works'
//                      own text: past 2^31 the conversion gives what the machine gives
//   LATER_PAIR         >= for > in work 2, so of pairs equally far apart the later one wins
//   NO_FINAL_WAIT      no final read: it ends as soon as it has answered
//   NO_WRONG_NUMBER    nothing said after three wrong work numbers
#include <iostream>

namespace {

#ifdef IN_DOUBLE
using distance = double;
#else
using distance = long double;
#endif

class first_lab_t {
  public:
    first_lab_t() {
        std::cout << "Object is ready to solving of first lab." << std::endl;
    }
    ~first_lab_t() {
        std::cout << "Object of solving first lab is destroyed." << std::endl;
    }
    void read_dots() {
        std::cout << "Enter number of dots:";
        std::cin >> n;
        n = n > 100 ? 100 : n;
        for (int i = 0; i < n; ++i) {
            std::cout << "X[" << i << "]:";
            std::cin >> x[i];
            std::cout << "Y[" << i << "]:";
            std::cin >> y[i];
        }
    }
    void count_dots() {
        for (int i = 0; i < n; ++i) {
            if (x[i] + y[i] > 0) {
                ++found;
                std::cout << i << ' ';
            }
        }
    }
    void show_result() const {
        if (found > 0) {
            std::cout << '\n' << found << " dot(s) found." << std::endl;
        } else {
            std::cout << "Dots not found." << std::endl;
        }
    }

  private:
    float x[100] = {};
    float y[100] = {};
    int n = 0;
    int found = 0;
};

class second_lab_t {
  public:
    second_lab_t() {
        std::cout << "Object is ready to solving of second lab." << std::endl;
    }
    ~second_lab_t() {
        std::cout << "Object of solving second lab is destroyed." << std::endl;
    }
    void read_dots() {
        for (;;) {
            std::cout << "Enter number of dots:";
            n = 0;
            std::cin >> n;
            n = n > 100 ? 100 : n;
            if (n > 1) {
                break;
            }
            std::cout << "Number is wrong!" << std::endl;
            if (!std::cin) {
                return;
            }
        }
        for (int i = 0; i < n; ++i) {
            std::cout << "X[" << i << "]:";
            std::cin >> x[i];
            std::cout << "Y[" << i << "]:";
            std::cin >> y[i];
        }
    }
    void find_pair() {
#ifdef INTEGER_BEST
        int best = -1;
#else
        distance best = -1;
#endif
        for (int i = 0; i < n; ++i) {
            for (int j = i + 1; j < n; ++j) {
                distance dx = static_cast<distance>(x[i]) - x[j];
                distance dy = static_cast<distance>(y[i]) - y[j];
                distance d = dx * dx + dy * dy;
#ifdef LATER_PAIR
                if (d >= best) {
#else
                if (d > best) {
#endif
#ifdef INTEGER_BEST
                    best = static_cast<int>(d);
#else
                    best = d;
#endif
                    first = i;
                    second = j;
                }
            }
        }
    }
    void show_result() const {
        if (first < 0) {
            std::cout << "Pair not found." << std::endl;
        } else {
            std::cout << "The pair is " << first << " and " << second << " points." << std::endl;
        }
    }

  private:
    float x[100] = {};
    float y[100] = {};
    int n = 0;
    int first = -1;
    int second = -1;
};

int ask_work_number(int attempts) {
    int value = 0;
    do {
        std::cout << "Enter number of required work (1 or 2):";
        value = 0;
        std::cin >> value;
        if (value == 1 || value == 2) {
            return value;
        }
    } while (--attempts > 0);
    return value;
}

} // namespace

int main() {
    int work = ask_work_number(3);
    first_lab_t first_lab;
    second_lab_t second_lab;
    if (work == 1) {
        first_lab.read_dots();
        first_lab.count_dots();
        first_lab.show_result();
    } else if (work == 2) {
        second_lab.read_dots();
        second_lab.find_pair();
        second_lab.show_result();
    } else {
#ifndef NO_WRONG_NUMBER
        std::cout << "Wrong number!" << std::endl;
#endif
    }
#ifndef NO_FINAL_WAIT
    std::cin >> work;
#endif
}
