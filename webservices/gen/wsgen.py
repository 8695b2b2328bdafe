#!/usr/bin/env python3
"""wsgen: generates the C++ of the web-service bindings from their description.

  wsgen.py --desc DIR --out DIR [--props-per-part N] [--bindings-unit NAME]
           [--require-counts] [--stamp FILE]
  wsgen.py --desc DIR --list-outputs [--props-per-part N] [--bindings-unit NAME]

Reads every DIR/*.def in name order as one description (webservices/desc/FORMAT.md), checks
it, and writes the units into the output folder. Faults go to standard error, one a line, and
the exit status is 1. --require-counts makes the expect and totals lines mandatory (the real
description must carry them; small test descriptions need not).
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import wscpp  # noqa: E402
import wsdesc  # noqa: E402


def main(argv):
    ap = argparse.ArgumentParser(description="Generate the web-service bindings.")
    ap.add_argument("--desc", required=True, help="folder of the *.def files")
    ap.add_argument("--out", help="folder to write the C++ into")
    ap.add_argument("--props-per-part", type=int, default=300,
                    help="properties per type-table file of a binding")
    ap.add_argument("--bindings-unit", default="WebServices",
                    help="name of the unit that registers every binding")
    ap.add_argument("--require-counts", action="store_true")
    ap.add_argument("--list-outputs", action="store_true",
                    help="print the names of the files that would be written, ';'-separated")
    ap.add_argument("--stamp", help="file to touch after a successful run")
    args = ap.parse_args(argv)

    if args.props_per_part < 1:
        ap.error("--props-per-part must be at least 1")
    paths = wsdesc.description_files(args.desc)
    if not paths:
        print("wsgen: no *.def files in %s" % args.desc, file=sys.stderr)
        return 1
    if not args.out and not args.list_outputs:
        ap.error("--out is required")
    try:
        desc = wsdesc.read_description(paths, require_counts=args.require_counts)
    except wsdesc.DescriptionError as e:
        for fault in e.faults:
            print(fault, file=sys.stderr)
        print("wsgen: %d fault%s in the description" % (len(e.faults), "" if len(e.faults) == 1 else "s"),
              file=sys.stderr)
        return 1
    if args.list_outputs:
        print(";".join(wscpp.output_names(desc, args.props_per_part, args.bindings_unit)))
        return 0
    wscpp.generate(desc, args.out, args.props_per_part, args.bindings_unit)
    if args.stamp:
        with open(args.stamp, "w") as f:
            f.write("")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
