unit XDemoEdit;

{ An edit box that accepts only digits and keeps a numeric value. }

interface

uses
  Windows, Messages, SysUtils, Classes, Controls, StdCtrls;

type
  TXDemoEdit = class(TCustomEdit)
  private
    function GetValue: Integer;
    procedure SetValue(const AValue: Integer);
  protected
    procedure KeyPress(var Key: Char); override;
  published
    property Value: Integer read GetValue write SetValue default 0;
    property Anchors;
    property Color;
    property Enabled;
    property Font;
    property TabOrder;
    property OnChange;
  end;

implementation

procedure TXDemoEdit.KeyPress(var Key: Char);
begin
  if not (Key in ['0'..'9', #8]) then
    Key := #0;
  inherited KeyPress(Key);
end;

function TXDemoEdit.GetValue: Integer;
begin
  Result := StrToIntDef(Text, 0);
end;

procedure TXDemoEdit.SetValue(const AValue: Integer);
begin
  Text := IntToStr(AValue);
end;

end.
