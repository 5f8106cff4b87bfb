// The exercise in Rust as a student might hand it in, in double with ">=" on a tie, so that the
// later pair wins: the class tests of dots-check name both mistakes.
use std::io::{self, BufRead, Write};
struct Input { words: Vec<String>, failed: bool }
impl Input {
    fn next(&mut self) -> Option<String> {
        if self.failed { return None; }
        while self.words.is_empty() {
            let mut line = String::new();
            if io::stdin().lock().read_line(&mut line).unwrap_or(0) == 0 { self.failed = true; return None; }
            self.words = line.split_whitespace().rev().map(String::from).collect();
        }
        self.words.pop()
    }
    fn int(&mut self) -> i32 { match self.next().and_then(|w| w.parse().ok()) { Some(v) => v, None => { self.failed = true; 0 } } }
    fn float(&mut self) -> f32 { match self.next().and_then(|w| w.parse().ok()) { Some(v) => v, None => { self.failed = true; 0.0 } } }
}
fn say(text: &str) { print!("{}", text); io::stdout().flush().unwrap(); }
fn main() {
    let mut input = Input { words: Vec::new(), failed: false };
    let mut w = 0;
    for _ in 0..3 { say("Enter number of required work (1 or 2):"); w = input.int(); if w == 1 || w == 2 { break; } }
    say("Object is ready to solving of first lab.\nObject is ready to solving of second lab.\n");
    let read = |input: &mut Input, n: i32| -> Vec<(f32, f32)> { (0..n.max(0)).map(|k| { say(&format!("X[{}]:", k)); let x = input.float(); say(&format!("Y[{}]:", k)); (x, input.float()) }).collect() };
    if w == 1 {
        say("Enter number of dots:"); let n = input.int().min(100);
        let d = read(&mut input, n);
        let found: Vec<usize> = (0..d.len()).filter(|&k| d[k].0 + d[k].1 > 0.0).collect();
        if found.is_empty() { say("Dots not found.\n"); } else { for k in &found { say(&format!("{} ", k)); } say(&format!("\n{} dot(s) found.\n", found.len())); }
    } else if w == 2 {
        let mut n; loop { say("Enter number of dots:"); n = input.int().min(100); if n > 1 { break; } say("Number is wrong!\n"); if input.failed { say("Object of solving second lab is destroyed.\nObject of solving first lab is destroyed.\n"); return; } }
        let d = read(&mut input, n);
        let (mut a, mut b, mut best) = (0, 1, -1.0f64);
        for i in 0..d.len() { for j in i + 1..d.len() { let dx = d[i].0 as f64 - d[j].0 as f64; let dy = d[i].1 as f64 - d[j].1 as f64; let s = dx * dx + dy * dy; if s >= best { best = s; a = i; b = j; } } }
        say(&format!("The pair is {} and {} points.\n", a, b));
    } else { say("Wrong number!\n"); }
    input.int();
    say("Object of solving second lab is destroyed.\nObject of solving first lab is destroyed.\n");
}
