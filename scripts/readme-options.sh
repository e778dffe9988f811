#!/usr/bin/env bash
# Writes the tables of options, game arguments and exit statuses in README.md from the usage text of
# the main program (`tdgame --help`), between the lines "<!-- usage: begin ... -->" and
# "<!-- usage: end -->". With --check it changes nothing and fails when the README is not what the
# usage gives (a test runs it so).
#
#   scripts/readme-options.sh [--check] [PROGRAM]     PROGRAM defaults to build/release/tdgame
#
# The usage must keep one aligned column of help: every entry line is two spaces, the term, spaces,
# then its help in the same column as all the others.
set -euo pipefail
cd "$(dirname "$0")/.."
check=0
if [ "${1:-}" = "--check" ]; then check=1; shift; fi
program=${1:-build/release/tdgame}
readme=README.md

usage=$("$program" --help)
tables=$(USAGE="$usage" perl -e '
  my @lines = split /\n/, $ENV{USAGE};
  my %heads = ("options" => ["Option", "What it does"],
               "game arguments" => ["Game argument", "What it does today"],
               "exit status" => ["Exit status", "When"]);
  my ($column, $section, $out) = (undef, undef, "");
  my $synopsis = shift @lines;
  $synopsis =~ s/^usage: // or die "readme-options: the usage does not start with \"usage: \"\n";
  $out .= "`$synopsis`\n";
  for my $line (@lines) {
    if ($line =~ /^(\S[^:(]*?)\s*(\(.*\))?:$/) {
      $section = $heads{$1} or die "readme-options: unknown section \"$1\"\n";
      $out .= "\n| $section->[0] | $section->[1] |\n|---|---|\n";
      next;
    }
    next unless defined $section && $line =~ /^  (\S(?:.*?\S)?)( {2,})(\S.*)$/;
    my ($term, $text) = ($1, $3);
    my $at = 2 + length($1) + length($2);
    $column //= $at;
    die "readme-options: the help of \"$term\" starts in column $at, the others in $column\n" if $at != $column;
    s/\|/\\|/g for $term, $text;
    $out .= "| `$term` | $text |\n";
  }
  die "readme-options: no entries in the usage\n" unless defined $column;
  print $out;
')

begin='<!-- usage: begin (written by scripts/readme-options.sh from `tdgame --help`; edit the usage, not this) -->'
end='<!-- usage: end -->'
grep -qxF "$begin" "$readme" || { echo "readme-options: $readme has no line: $begin" >&2; exit 1; }
grep -qxF "$end" "$readme" || { echo "readme-options: $readme has no line: $end" >&2; exit 1; }

new=$(BEGIN="$begin" END="$end" TABLES="$tables" perl -0777 -pe '
  s/^\Q$ENV{BEGIN}\E\n.*?^\Q$ENV{END}\E$/$ENV{BEGIN}\n$ENV{TABLES}\n$ENV{END}/ms
' "$readme")

if [ "$check" -eq 1 ]; then
  if ! diff -u "$readme" <(printf '%s\n' "$new"); then
    echo "readme-options: $readme does not list the options of \`$program --help\`; run scripts/readme-options.sh" >&2
    exit 1
  fi
  exit 0
fi
printf '%s\n' "$new" >"$readme"
