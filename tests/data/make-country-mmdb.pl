#!/usr/bin/perl
# Writes the small country and city database the tests look addresses up in:
#   make-country-mmdb.pl OUT.mmdb country|city
# country: the CC0 layout (a bare country_code); city: the GeoLite2 layout
# (country.iso_code, city.names.en). Both hold one IPv4 and one IPv6 network.
use strict;
use warnings;
use MaxMind::DB::Writer::Tree;

my ($out, $layout) = @ARGV;
my $city = ($layout // 'country') eq 'city';
my %types = $city
  ? (country => 'map', iso_code => 'utf8_string', city => 'map', names => 'map', en => 'utf8_string')
  : (country_code => 'utf8_string');
my $tree = MaxMind::DB::Writer::Tree->new(
    ip_version            => 6,
    record_size           => 24,
    database_type         => $city ? 'Trawlex-Test-City' : 'Trawlex-Test-Country',
    languages             => ['en'],
    description           => { en => 'Trawlex test addresses' },
    map_key_type_callback => sub { $types{ $_[0] } },
    alias_ipv6_to_ipv4    => 1,
    # The documentation ranges below are reserved; the tests use them on purpose.
    remove_reserved_networks => 0,
);
my %networks = (
    '81.2.69.0/24'     => ['GB', 'London'],
    '2001:db8:1::/48'  => ['DE', 'Berlin'],
    '203.0.113.0/24'   => ['JP', 'Tokyo'],
);
for my $network (sort keys %networks) {
    my ($code, $name) = @{ $networks{$network} };
    $tree->insert_network($network,
        $city ? { country => { iso_code => $code }, city => { names => { en => $name } } }
              : { country_code => $code });
}
open my $fh, '>:raw', $out or die "cannot write $out: $!";
$tree->write_tree($fh);
close $fh or die "cannot write $out: $!";
