unit XCmpDsg;

{ Registers the QRL components on the IDE's component palette. }

interface

procedure Register;

implementation

uses
  Classes, XCmpCol, XDemoGrid, XDemoEdit;

procedure Register;
begin
  RegisterComponents('QRL Std', [TXCmpCollector, TXDemoEdit]);
  RegisterComponents('QRL Add', [TXDemoGrid]);
end;

end.
