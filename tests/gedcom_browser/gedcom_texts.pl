#!/usr/bin/perl
# Reads a GEDCOM file with the Perl Gedcom module and prints the texts its
# individuals and families carry, one line each, as a GEDCOM reader other
# than the program's own takes them (continuation lines joined, a line feed
# written as "\n"):
#   XREF NOTE text            a note of the record
#   XREF TAG value            an event's value
#   XREF TAG TYPE text        an event's type
#   XREF TAG NOTE text        a note of an event
use strict;
use warnings;
use Gedcom;

my $file = shift or die "usage: gedcom_texts.pl FILE\n";
my $ged = Gedcom->new(gedcom_file => $file, read_only => 1);
die "the file could not be read\n" unless $ged;
binmode STDOUT, ":raw";

sub text { my $t = shift // ""; $t =~ s/\n/\\n/g; return $t; }

for my $record ($ged->individuals, $ged->families) {
    my $xref = $record->xref;
    for my $item ($record->items) {
        my $tag = $item->tag;
        if ($tag eq "NOTE") {
            print "$xref NOTE ", text($item->full_value), "\n";
            next;
        }
        my @details = grep { $_->tag eq "TYPE" || $_->tag eq "NOTE" } $item->items;
        next unless @details || grep { $_->tag eq "DATE" } $item->items;
        print "$xref $tag ", text($item->full_value), "\n" if defined $item->value && $item->value ne "";
        print "$xref $tag ", $_->tag, " ", text($_->full_value), "\n" for @details;
    }
}
