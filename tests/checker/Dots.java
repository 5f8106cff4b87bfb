// The exercise in Java as a student might hand it in, with a squared distance in double: the
// precision group names it. For the class tests of dots-check.
import java.util.Scanner;
public class Dots {
    static Scanner in = new Scanner(System.in);
    static int readInt() { try { return in.nextInt(); } catch (Exception e) { System.out.flush(); System.exit(0); return 0; } }
    static float readFloat() { try { return Float.parseFloat(in.next()); } catch (Exception e) { System.out.flush(); System.exit(0); return 0; } }
    public static void main(String[] args) {
        int w = 0;
        for (int k = 0; k < 3; ++k) { System.out.print("Enter number of required work (1 or 2):"); System.out.flush(); w = readInt(); if (w == 1 || w == 2) break; }
        System.out.print("Object is ready to solving of first lab.\nObject is ready to solving of second lab.\n");
        float[] x = new float[100], y = new float[100];
        if (w == 1) { System.out.print("Enter number of dots:"); System.out.flush(); int n = Math.min(readInt(), 100); int f = 0; StringBuilder s = new StringBuilder();
            for (int k = 0; k < n; ++k) { System.out.print("X[" + k + "]:"); System.out.flush(); x[k] = readFloat(); System.out.print("Y[" + k + "]:"); System.out.flush(); y[k] = readFloat(); }
            for (int k = 0; k < n; ++k) if (x[k] + y[k] > 0) { s.append(k).append(' '); ++f; }
            if (f > 0) System.out.print(s + "\n" + f + " dot(s) found.\n"); else System.out.print("Dots not found.\n");
        } else if (w == 2) { int n; for (;;) { System.out.print("Enter number of dots:"); System.out.flush(); n = Math.min(readInt(), 100); if (n > 1) break; System.out.print("Number is wrong!\n"); }
            for (int k = 0; k < n; ++k) { System.out.print("X[" + k + "]:"); System.out.flush(); x[k] = readFloat(); System.out.print("Y[" + k + "]:"); System.out.flush(); y[k] = readFloat(); }
            int a = 0, b = 1; double best = -1;
            for (int i = 0; i < n; ++i) for (int j = i + 1; j < n; ++j) { double dx = (double) x[i] - x[j], dy = (double) y[i] - y[j], d = dx * dx + dy * dy; if (d > best) { best = d; a = i; b = j; } }
            System.out.print("The pair is " + a + " and " + b + " points.\n");
        } else System.out.print("Wrong number!\n");
        System.out.flush(); readInt();
        System.out.print("Object of solving second lab is destroyed.\nObject of solving first lab is destroyed.\n");
        System.out.flush();
    }
}
